Trophy{ ID='a', Name='n', GainedDescription='g', NotGainedDescription='n', Kind='Normal', Points=1e10, Hidden=true, Progress={ Type='Number', Min=0/0, Max=-1e300 } }

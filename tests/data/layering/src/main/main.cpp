/*
 * An entry point that includes the high header and exits at once.
 */
#include "high/High.h"
int main() { return 0; }

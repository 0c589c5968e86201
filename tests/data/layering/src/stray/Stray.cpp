// Includes nothing, so it has no dependency on another folder.
int Stray() { return 0; }

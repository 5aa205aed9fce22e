// Entry point of OrvoMaster.
int main() { return 0; }

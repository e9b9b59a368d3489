// The show: reads no command line.
int main() { return 0; }

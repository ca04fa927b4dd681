// Placeholder until the task-file tool lands.
int main() { return 0; }

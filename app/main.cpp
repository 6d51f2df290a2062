// quellor takes no command-line arguments; any that are given are ignored.
#include "quellor.h"

int main() { brivel::runQuellor(); }

/*
 * Hands the whole run to run_veldrane and returns its exit code.
 */
#include "app/veldrane.h"

int main() { return run_veldrane(); }

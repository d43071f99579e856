/*
 * Hands the command line to GameProgram::Run and returns its result as the exit code.
 */
#include "game/GameProgram.h"

int main(int argc, char** argv) {
    return zarvik::GameProgram::Run(argc, argv);
}

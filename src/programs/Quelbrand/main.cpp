/*
 * Runs the program with Tmainform, the BRIX 6 import form, as its window.
 */
#include "mainformsrc.h"

#include "common/programmain.h"

int main(int argc, char** argv)
{
    return run_program<Tmainform>(argc, argv, QStringLiteral("Quelbrand"), true);
}

/*
 * Starts the program with the selectable-parameter list as its window.
 */
#include "listselparmsrc.h"

#include "common/programmain.h"

int main(int argc, char** argv)
{
    return run_program<Tlistselparmform>(argc, argv, QStringLiteral("Sorrendel"), false);
}

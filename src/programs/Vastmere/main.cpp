/*
 * Starts the database emptying tool: run_program runs TForm3 under the name Vastmere.
 */
#include "vastmereformsrc.h"

#include "common/programmain.h"

int main(int argc, char** argv)
{
    return run_program<TForm3>(argc, argv, QStringLiteral("Vastmere"), true);
}

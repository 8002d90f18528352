/*
 * One record, created on the first call and shared by every caller.
 */
#include "shell/Fahrstrom.h"

FahrstromSatz &Fahrstrom()
{
    static FahrstromSatz satz;
    return satz;
}

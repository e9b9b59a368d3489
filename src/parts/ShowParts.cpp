/*
 * Makes a new part for a place in the show, owned by the caller; numbers outside 1 to 4 give a
 * plain DemoPart.
 */
#include "parts/ShowParts.h"

#include "parts/CubePart.h"
#include "parts/DnaPart.h"
#include "parts/LogoPart.h"
#include "parts/TitlePart.h"

DemoPart* MakeShowPart(int number) {
    switch (number) {
    case 1:
        return new TitlePart(0, 0);
    case 2:
        return new DnaPart(0, 0);
    case 3:
        return new LogoPart(0, 0);
    case 4:
        return new CubePart(0, 0);
    default:
        return new DemoPart(0, 0);
    }
}

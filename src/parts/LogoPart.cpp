#include "parts/LogoPart.h"

LogoPart::LogoPart(int param1, int param2) : DemoPart(param1, param2) {}

LogoPart::~LogoPart() {}

void LogoPart::Init(int, int) {}

bool LogoPart::Render(int, float) {
    return true;
}

void LogoPart::Start() {}

/*
 * Keeps one host pointer for the program, null until it is set.
 */
#include "widgets/IWidgetHost.h"

namespace Kit {

namespace {
IWidgetHost* gWidgetHost = nullptr;
}

IWidgetHost* GetWidgetHost() { return gWidgetHost; }

void SetWidgetHost(IWidgetHost* host) { gWidgetHost = host; }

}  // namespace Kit

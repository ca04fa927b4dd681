/*
 * Maps ISO weekday numbers 1 to 7 to the task's weekday flags; any other number gives false.
 */
#include "event_item.h"

bool TEventItem::RecursOn(int IsoWeekday) const {
    switch (IsoWeekday) {
    case 1: return Monday;
    case 2: return Tuesday;
    case 3: return Wednesday;
    case 4: return Thursday;
    case 5: return Friday;
    case 6: return Saturday;
    case 7: return Sunday;
    default: return false;
    }
}

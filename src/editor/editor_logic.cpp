/*
 * Works out the task editor's decisions that do not depend on its widgets: the days of the current
 * month on which a task falls due, the two character counters, and the conversion between the
 * memo's text and its lines. In weekday mode, MarkedDaysFor walks forward through the month by
 * asking DaysToNextCheckedDay for the gap to the next chosen weekday. MemoLines and MemoText
 * convert in opposite directions and must agree on how a trailing empty line is written.
 */
#include "editor_logic.h"

#include "calendar_math.h"
#include "text.h"
#include "timing.h"

int DaysToNextCheckedDay(TDateTime Date, const TEventItem& Task)
{
    // A copy with its Deadline moved to Date lets DaysToNextWeekday measure from Date instead of
    // from the task's own deadline, and Task itself stays unchanged.
    TEventItem Probe = Task;
    Probe.Deadline = Date;
    return DaysToNextWeekday(Probe);
}

TDaySet MarkedDaysFor(TDateTime Now, const TEventItem& Task)
{
    const TDateParts Today = DecodeDateTime(Now);
    if (!Today.Valid)
        return 0;
    TDaySet Marked = 0;
    if (Task.ByWeekdays) {
        const int Last = CalendarMonthLength(Today.Year, Today.Month);
        int Day = Today.Day;
        TDateTime Cursor = Now;
        // Day and Cursor advance by the same Step, so they stay in step. For example, if today is
        // the 28th of a 30-day month and the next chosen weekday is 3 days on, Day becomes 31,
        // which is past Last, so nothing is marked and the loop ends.
        while (Day < Last) {
            const int Step = DaysToNextCheckedDay(Cursor, Task);
            if (Step <= 0)
                break;   // no weekday chosen: no day is marked
            Day += Step;
            Cursor = IncDay(Cursor, Step);
            // The last step can overshoot into the next month, and this check keeps that day's bit
            // out of the set.
            if (Day <= Last)
                Marked |= DayBit(DecodeDateTime(Cursor).Day);
        }
        return Marked;
    }
    const TDateParts Due = DecodeDateTime(Task.Deadline);
    // In once mode, a deadline today or earlier, or one in another month or year, marks nothing.
    if (Due.Valid && Due.Year == Today.Year && Due.Month == Today.Month && Due.Day > Today.Day)
        Marked = DayBit(Due.Day);
    return Marked;
}

TDateTime JoinDateAndTime(TDateTime DatePart, TDateTime TimePart)
{
    const TDateParts Date = DecodeDateTime(DatePart);
    const TDateParts Time = DecodeDateTime(TimePart);
    if (!Date.Valid || !Time.Valid)
        return DatePart;
    return EncodeDateTime(Date.Year, Date.Month, Date.Day, Time.Hour, Time.Minute, Time.Second,
                          Time.Millisecond);
}

int ShortTextCounter(std::string_view ShortText)
{
    return ShortTextLimit - static_cast<int>(CharacterCount(ShortText));
}

int LongTextCounter(const std::vector<std::string>& Lines)
{
    std::size_t Sum = 0;
    for (const std::string& Line : Lines)
        Sum += CharacterCount(Line);
    return static_cast<int>(Sum);
}

std::vector<std::string> MemoLines(std::string_view Text)
{
    std::vector<std::string> Lines;
    std::size_t From = 0;
    while (From < Text.size()) {
        const std::size_t Break = Text.find('\n', From);
        if (Break == std::string_view::npos) {
            Lines.emplace_back(Text.substr(From));
            break;
        }
        Lines.emplace_back(Text.substr(From, Break - From));
        From = Break + 1;
    }
    return Lines;
}

std::string MemoText(const std::vector<std::string>& Lines)
{
    std::string Text;
    for (std::size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0)
            Text += '\n';
        Text += Lines[i];
    }
    // A last line that is empty needs a break of its own, which MemoLines
    // drops again.
    if (!Lines.empty() && Lines.back().empty())
        Text += '\n';
    return Text;
}

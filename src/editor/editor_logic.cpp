#include "editor_logic.h"

#include "calendar_math.h"
#include "text.h"

bool TWeekdays::Checked(int IsoWeekday) const
{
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

bool TWeekdays::Any() const
{
    return Sunday || Monday || Tuesday || Wednesday || Thursday || Friday || Saturday;
}

int DaysToNextCheckedDay(TDateTime Date, const TWeekdays& Boxes)
{
    const int Weekday = DayOfTheWeek(Date);
    if (!Boxes.Any() || Weekday == 0)
        return 0;
    for (int n = 1; n <= 7; ++n) {
        if (Boxes.Checked((Weekday - 1 + n) % 7 + 1))
            return n;
    }
    return 0;
}

TDaySet MarkedDaysFor(TDateTime Now, bool WeekdayMode, const TWeekdays& Boxes,
                      TDateTime Deadline)
{
    const TDateParts Today = DecodeDateTime(Now);
    if (!Today.Valid)
        return 0;
    TDaySet Marked = 0;
    if (WeekdayMode) {
        const int Last = CalendarMonthLength(Today.Year, Today.Month);
        int Day = Today.Day;
        TDateTime Cursor = Now;
        while (Day < Last) {
            const int Step = DaysToNextCheckedDay(Cursor, Boxes);
            if (Step <= 0)
                break;   // no box checked: no day is marked
            Day += Step;
            Cursor = IncDay(Cursor, Step);
            if (Day <= Last)
                Marked |= DayBit(DecodeDateTime(Cursor).Day);
        }
        return Marked;
    }
    const TDateParts Due = DecodeDateTime(Deadline);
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

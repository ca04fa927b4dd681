# The task file's records, for the scripts that write task lists of their own
# (the end-to-end tests, bench/measure_program.sh):
#
#   perl -I tests/e2e -MTaskFile -e 'print task_record(...)'
package TaskFile;
use strict;
use warnings;
use POSIX ();
use Exporter 'import';
our @EXPORT = qw(wall_days task_record);

# The epoch time T as local wall-clock days since 1899-12-30.
sub wall_days {
  my ($t) = @_;
  my $z = POSIX::strftime("%z", localtime($t));
  my $off = ($z =~ /^([+-])(\d\d)(\d\d)$/) ? ($1 eq "-" ? -1 : 1) * ($2 * 3600 + $3 * 60) : 0;
  return ($t + $off) / 86400 + 25569;
}

# task_record(DEADLINE, START, SHORT, [LONG LINES], ONCE, [SEVEN WEEKDAY
# FLAGS, SUNDAY FIRST], ALERT): one record's bytes. DEADLINE and START are
# epoch times; a task is once-only or by weekdays; not shown when old, not
# old, the normal display format.
sub task_record {
  my ($deadline, $start, $short, $long, $once, $days, $alert) = @_;
  die "seven weekday flags\n" unless @$days == 7;
  my $record = pack("d<d<l<", wall_days($deadline), wall_days($start), length $short) . $short;
  $record .= pack("l<", scalar @$long);
  $record .= pack("l<", length $_) . $_ for @$long;
  $record .= pack("C13", $once, 1 - $once, @$days, 0, 0, 0, $alert);
  return $record;
}

1;

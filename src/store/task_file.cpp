#include "task_file.h"

#include "app/common/process_values.h"

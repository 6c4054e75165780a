#include "app/dialogs/app_title.h"

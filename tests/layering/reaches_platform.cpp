// Built as a script is: what every script may include.
#include "interaction/drag_steps.h"
#include "platform/script_class.h"
#include "scenes/yard/yard.h"
#include "shell/activity_controls.h"

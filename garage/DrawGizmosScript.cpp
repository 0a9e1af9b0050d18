#include "garage/DrawGizmosScript.h"

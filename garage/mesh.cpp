#include "garage/mesh.h"

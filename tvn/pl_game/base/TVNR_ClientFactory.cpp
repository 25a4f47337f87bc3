#include "TVNR_ClientFactory.h"


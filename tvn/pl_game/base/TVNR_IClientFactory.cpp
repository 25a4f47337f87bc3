#include "TVNR_IClientFactory.h"


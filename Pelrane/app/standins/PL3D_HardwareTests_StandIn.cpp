#include "PL3D_HardwareTests_StandIn.h"

#include "Ice.h"
#include "TVN_StartupCode.h"

PL3D_HardwareTests_StandIn::~PL3D_HardwareTests_StandIn()
{
	Ice::DeleteOwned(&myErrorTexts);
}

bool PL3D_HardwareTests_StandIn::Run()
{
	++ourRunCount;
	Ice::DeleteOwned(&myErrorTexts);
	myErrorTexts = Ice::Create("errors.ice");
	myStoredCode = myErrorTexts ? TVN_STARTUP_OK : TVN_STARTUP_NO_ERROR_TEXTS;
	return myErrorTexts != nullptr;
}

// The error scope of a model's load or creation.
#include "PL3D_ErrorScope.h"

#include "PL3D_World.h"

PL3D_ErrorScope::PL3D_ErrorScope(const char* aTag, const char* aFile)
	: myTag(aTag), myFile(aFile)
{
	QR_Error::GetPending(mySetAside);
	QR_SET_ERROR(0);
}

PL3D_ErrorScope::~PL3D_ErrorScope()
{
	if (QR_Error::GetLastError() != 0 && PL3D_World::ourInstance)
		(void)PL3D_World::ReportQR_Error(myFile, myTag);
	QR_SET_ERROR(0);
	if (mySetAside.myCode != 0)
		QR_Error::RaiseAgain(mySetAside);
}

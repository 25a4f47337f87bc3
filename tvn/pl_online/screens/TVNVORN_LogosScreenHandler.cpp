/*
 * Puts a logo picture on a plate widget while the GUI is active; a set myPlate means the picture
 * is loaded, and Deactivate clears both.
 */
#include "TVNVORN_LogosScreenHandler.h"

#include "Ice.h"
#include "QC_Debug.h"
#include "QG_Gui.h"
#include "QG_Widget.h"

TVNVORN_LogosScreenHandler* TVNVORN_LogosScreenHandler::ourInstance = nullptr;

TVNVORN_LogosScreenHandler::TVNVORN_LogosScreenHandler(QG_Manager* aManager, const Ice* aDataNode)
	: QG_Handler(aManager, "TvN_Logos")
	, myData(aDataNode)
{
	ourInstance = this;
}

TVNVORN_LogosScreenHandler::~TVNVORN_LogosScreenHandler()
{
	// Only the registered instance clears the pointer, so a newer one stays registered.
	if (ourInstance == this)
		ourInstance = nullptr;
}

bool TVNVORN_LogosScreenHandler::Activate()
{
	if (myPlate)
		return true;
	const char* file = Ice::GetMemberValue(myData, "myVornholdLogoFile", Ice::FAIL_SILENT);
	QG_Widget* plate = myGui ? myGui->GetBaseWidget("myVornholdLogoPlate", true) : nullptr;
	if (!plate || !file || !plate->SetImage(file))
	{
		QC_LOG("PLVORN_LogosScreenHandler::Activate(): Failed to set Vornhold logo bitmap (%s)", file ? file : "");
		return false;
	}
	// Remembered only after the picture was set, so a failed activation is tried in full the next
	// time.
	myPlate = plate;
	return true;
}

bool TVNVORN_LogosScreenHandler::Deactivate()
{
	if (myPlate)
		(void)myPlate->SetImage(nullptr);
	myPlate = nullptr;
	return true;
}

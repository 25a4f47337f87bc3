// TVNP_ProducerGui: the producer's GUIs made in code (see the header).
#include "TVNP_ProducerGui.h"

#include "PL3D_Render.h"

#include "QC_CommandLine.h"
#include "QC_Hash.h"
#include "QG_Gui.h"
#include "QG_Manager.h"

bool TVNP_IsProducerSetup()
{
	// One program serves the player and the producer: the producer starts
	// it with the switch "producer". Without it a match in a window keeps
	// its HUD even where the renderer opens the second screen. A headless
	// run (no monitor, so no second screen) shows the control room on its
	// one screen: the producer's checks run headless.
	if (!QC_CommandLine::IsPresent("producer"))
		return false;
	const PL3D_Render* render = PL3D_Render::GetInstance();
	return render && render->ExtraViewPort;
}

QG_Gui* TVNP_AttachProducerGui(QG_Manager* aManager, const char* aName)
{
	if (!aManager || !aName)
		return nullptr;
	if (aManager->GetGuiById(s32(QC_HashString(aName))))
		return nullptr;
	QG_Gui* gui = QG_Gui::Create(aName, aManager, 1);
	if (gui)
		aManager->AddGui(gui);
	return gui;
}

void TVNP_DetachProducerGui(QG_Manager* aManager, QG_Gui*& aGui)
{
	if (!aGui)
		return;
	if (aManager)
	{
		(void)aManager->DeactivateGuiInternal(aGui->myId, false);
		aManager->RemoveGui(aGui);
	}
	delete aGui;
	aGui = nullptr;
}

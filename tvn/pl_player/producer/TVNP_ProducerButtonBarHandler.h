// TVNP_ProducerButtonBarHandler: the screen of the producer's button bar
// (GUI "ProducerButtonBar"). Its first activation makes the bar
// (TVNP_ProducerButtonBar) at the bottom centre of the screen; clicks on it
// go to the bar unless the pointer belongs to the world. One at a time,
// published by the constructor (GetInstance), cleared by the destructor.
//
// Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

class PLP_Player;
class QG_Device;
class TVNP_ProducerButtonBar;

class TVNP_ProducerButtonBarHandler : public QG_Handler
{
public:
	static constexpr const char* ourGuiName = "ProducerButtonBar";

	static TVNP_ProducerButtonBarHandler* GetInstance() { return ourInstance; }

	TVNP_ProducerButtonBarHandler(QG_Manager* aManager, PLP_Player& aView, QG_Device* aPointer);
	~TVNP_ProducerButtonBarHandler() override;

	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override { return true; }

	// Makes the GUI "ProducerButtonBar" (a producer's match); false when it
	// cannot be had. The screen deletes it.
	bool AttachGui();

	// The bar, null until the first activation.
	TVNP_ProducerButtonBar* GetBar() const { return myBar; }
	PLP_Player& GetView() const { return myView; }

private:
	static inline TVNP_ProducerButtonBarHandler* ourInstance = nullptr;

	PLP_Player& myView;
	QG_Device* myPointer;
	QG_Gui* myOwnGui = nullptr;
	TVNP_ProducerButtonBar* myBar = nullptr;
};

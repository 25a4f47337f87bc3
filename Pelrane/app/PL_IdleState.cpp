/*
 * Creates the idle state and, when a file is named, its backdrop movie. A null or empty name gives
 * a state without a backdrop.
 */
#include "PL_IdleState.h"

#include "PL3D_Backdrop.h"
#include "PL3D_Render.h"
#include "QC_Debug.h"

PL_IdleBackdrop* PL_IdleState::CreateBackdrop(const char* aBackdropFile)
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	return render ? render->SetBackdrop(aBackdropFile, "") : nullptr;
}

PL_IdleState* PL_IdleState::Create(QG_Manager* aGuiManager, const char* aBackdropFile)
{
	auto* state = new PL_IdleState(aGuiManager);
	if (aBackdropFile && aBackdropFile[0])
	{
		// This is also null without a 3D renderer, so a named backdrop then fails the whole
		// creation.
		state->myBackdrop.reset(CreateBackdrop(aBackdropFile));
		if (!state->myBackdrop)
		{
			QC_ERROR("The idle state's backdrop movie '%s' could not be opened", aBackdropFile);
			delete state;
			return nullptr;
		}
	}
	return state;
}

PL_IdleState::~PL_IdleState() = default;

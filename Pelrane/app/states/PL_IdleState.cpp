#include "PL_IdleState.h"

#include "PL3D_Backdrop.h"
#include "PL3D_RAdeziBackdrop.h"
#include "PL3D_Render.h"
#include "QC_Debug.h"

PL_IdleBackdrop* PL_IdleState::CreateBackdrop(const char* aBackdropFile)
{
	PL3D_Render* render = PL3D_Render::GetInstance();
	if (!render)
		return nullptr;
	// An in-engine movie plays in a briefing room of its own; the renderer
	// draws it as it draws a movie backdrop.
	if (PL3D_RAdeziBackdrop::IsInEngineMovieName(aBackdropFile))
	{
		PL3D_RAdeziBackdrop* backdrop = PL3D_RAdeziBackdrop::Create(aBackdropFile);
		render->SetBackdrop(backdrop);
		return backdrop;
	}
	return render->SetBackdrop(aBackdropFile, "");
}

PL_IdleState* PL_IdleState::Create(QG_Manager* aGuiManager, const char* aBackdropFile)
{
	auto* state = new PL_IdleState(aGuiManager);
	if (aBackdropFile && aBackdropFile[0])
	{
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

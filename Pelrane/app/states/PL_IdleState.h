// PL_IdleState: the app state of the menus, drawn over a backdrop movie
// (none without a backdrop file). Its update asks for nothing; it draws
// nothing itself (the render layer draws the backdrop, the frame the
// GUIs).
//
// Threads: the main thread.
#pragma once

#include "PL_AppState.h"

#include <memory>

class PL3D_Backdrop;

// The movie backdrop the idle state owns (a PL3D_BinkMovieBackdrop).
using PL_IdleBackdrop = PL3D_Backdrop;

class PL_IdleState : public PL_AppState
{
public:
	// The state with the backdrop of aBackdropFile (none for null or an
	// empty name); null (logged) when the backdrop cannot be made.
	static PL_IdleState* Create(QG_Manager* aGuiManager, const char* aBackdropFile);
	~PL_IdleState() override;

	PL_AppEvent Update(bool /*aConsoleClosedFlag*/) override { return EVENT_OK; }
	void Render() override {}

	PL_IdleBackdrop* GetBackdrop() const { return myBackdrop.get(); }

	// Makes the backdrop movie of a file through the render layer, which
	// draws it from the next frame on; null when the movie cannot be opened
	// or there is no render layer.
	static PL_IdleBackdrop* CreateBackdrop(const char* aBackdropFile);

private:
	using PL_AppState::PL_AppState;

	std::unique_ptr<PL_IdleBackdrop> myBackdrop;
};

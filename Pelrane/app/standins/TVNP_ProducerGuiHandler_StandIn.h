// TVNP_ProducerGuiHandler_StandIn: the broadcast producer screen until the
// production subsystem exists. There is one or none; the program creates
// none (only tests install one), so the GUI always gets the mouse.
//
// Threads: the main thread.
#pragma once

class QG_Device;

class TVNP_ProducerGuiHandler_StandIn
{
public:
	// The producer screen, or null.
	static TVNP_ProducerGuiHandler_StandIn* GetInstance() { return ourInstance; }
	static void SetInstance(TVNP_ProducerGuiHandler_StandIn* aHandler) { ourInstance = aHandler; }

	virtual ~TVNP_ProducerGuiHandler_StandIn() = default;
	// The frame's cursor, before the GUI manager's update.
	virtual void ProcessCursor(QG_Device* /*aCursor*/) {}
	// False when the producer screen claims the mouse this frame.
	virtual bool AllowsGuiMouseInput() { return true; }

private:
	static inline TVNP_ProducerGuiHandler_StandIn* ourInstance = nullptr;
};

// TVNP_Root_StandIn: the player-side root until the player-side game view
// exists. One process-wide object; it holds nothing.
//
// Threads: the main thread.
#pragma once

class TVNP_Root_StandIn
{
public:
	static bool Create()
	{
		if (!ourInstance)
			ourInstance = new TVNP_Root_StandIn();
		return true;
	}
	static TVNP_Root_StandIn* GetInstance() { return ourInstance; }
	static void Destroy()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}

private:
	static inline TVNP_Root_StandIn* ourInstance = nullptr;
};

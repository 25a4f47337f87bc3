// TVNG_Root_StandIn: the game-rules root until the game rules' root exists.
// One process-wide object created from the directory root (a later Create
// returns the existing one); it builds no team definitions.
//
// Threads: the main thread.
#pragma once

class Ice;

class TVNG_Root_StandIn
{
public:
	// Null without a directory root.
	static TVNG_Root_StandIn* Create(const Ice* aRoot)
	{
		if (!ourInstance && aRoot)
			ourInstance = new TVNG_Root_StandIn();
		return ourInstance;
	}
	static TVNG_Root_StandIn* GetInstance() { return ourInstance; }
	static void Destroy()
	{
		delete ourInstance;
		ourInstance = nullptr;
	}

private:
	static inline TVNG_Root_StandIn* ourInstance = nullptr;
};

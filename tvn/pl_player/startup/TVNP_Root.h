// TVNP_Root: the root of the player side, made once a run before any match.
// It prepares what every later player view relies on: the physics kit's
// memory, the physics threading choice, the team list of the two playing
// teams and the lighting effects, and it (re)loads the client's
// fortification types. It keeps no state of its own beyond these
// process-wide records.
//
// Main thread only.
#pragma once

#include <atomic>
#include <memory>

class PLCO_TeamDefinitions;
class TVNO_FortificationTypes;

class TVNP_Root
{
public:
	// The root: made (and initialised) when there is none; then, in every
	// call, the client's fortification types are read again. Null when the
	// first initialisation failed (nothing is kept then).
	static TVNP_Root* Create();
	// The root, or null.
	static TVNP_Root* GetInstance() { return ourInstance; }
	// Deletes the root and what it published (application shutdown).
	static void Destroy();

	// Off with "nophysthreading" or on a single-core machine; read by the
	// application thread that steps the client physics.
	static bool IsPhysicsThreadingOn() { return ourPhysicsThreadingFlag.load(std::memory_order_relaxed); }
	// The team list every player view reads as the two playing teams; null
	// before the root.
	static const PLCO_TeamDefinitions* GetTeamDefinitions() { return ourTeamDefinitions.get(); }
	// The client's fortification types; null before the root.
	static const TVNO_FortificationTypes* GetFortificationTypes() { return ourFortificationTypes.get(); }

	TVNP_Root(const TVNP_Root&) = delete;
	TVNP_Root& operator=(const TVNP_Root&) = delete;

private:
	TVNP_Root() = default;
	~TVNP_Root() = default;
	// The once-a-run set-up in its order; true.
	bool PrivInit();
	// The fortification types read anew from the data root.
	static void PrivReloadFortificationTypes();

	static TVNP_Root* ourInstance;
	static std::atomic<bool> ourPhysicsThreadingFlag;
	static std::unique_ptr<PLCO_TeamDefinitions> ourTeamDefinitions;
	static std::unique_ptr<TVNO_FortificationTypes> ourFortificationTypes;
};

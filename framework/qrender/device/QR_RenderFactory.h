// QR_RenderFactory: creates the one renderer of the program, of the type the
// application asks for, and makes it the global renderer (QR_Render::
// ourRenderer). It never falls back from one type to another: the caller
// decides. Creating the renderer does not set the device up; the
// application calls Init with its settings afterwards.
//
// The back ends register their constructors at start-up (ourConstructors);
// a type without one cannot be created. Threads: the main thread, before
// any drawing.
#pragma once

#include "QC_Types.h"

class QR_Render;

// What the application asks of the adapter list (three one-byte flags the
// back ends' Open reads); null: build no adapter list.
struct QR_AdapterRequest
{
	u8 myFlags[3] = {0, 0, 0};
};

class QR_RenderFactory
{
public:
	// The renderer types: 0 without a device, 1 the "dx9" type, 2 the default.
	enum : s32
	{
		TYPE_COUNT = 3,
	};
	typedef QR_Render* (*Constructor)();
	// The set-up of a new renderer without a device (its adapter list and
	// the reloads); false fails the creation.
	typedef bool (*NoDeviceOpen)(QR_Render* aRender, const QR_AdapterRequest* aRequest);

	// aType 2 or 1 for the device types, anything else for the renderer
	// without a device. False when a renderer exists already (it stays), when
	// the type has no constructor, or when a device type's Open, the set-up
	// of the type without a device or the reload of meshes, textures and
	// surfaces fails; a renderer constructed
	// before such a failure stays the global renderer.
	[[nodiscard]] static bool CreateRenderer(const QR_AdapterRequest* aRequest, s32 aType);
	// Whether the default device type can run here (its probe, registered
	// with its constructor, answers); false without one.
	[[nodiscard]] static bool IsDirect3D10Supported();

	// Indexed by renderer type; set by start-up.
	static inline Constructor ourConstructors[TYPE_COUNT] = {nullptr, nullptr, nullptr};
	static inline bool (*ourDirect3D10Probe)() = nullptr;
	// Registered with the constructor of the type without a device; null:
	// that type needs no set-up.
	static inline NoDeviceOpen ourNoDeviceOpen = nullptr;
	// Set when the default device type was created (read by the custom
	// shaders to choose their class).
	static inline bool ourDirect3D10ActiveFlag = false;
};

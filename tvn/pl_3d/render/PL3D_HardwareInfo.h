// PL3D_HardwareInfo: the process-wide record of the machine's facts, filled
// once at start-up by the hardware tests (PL3D_HardwareTests) and read by the
// renderer set-up (PL3D_Render), the machine defaults of the graphics options
// and the set-up report.
//
// The constructor of PL3D_HardwareTests resets it to the defaults below.
// Threads: written by the main thread before the renderer exists; read-only
// afterwards.
#pragma once

#include "QC_Types.h"

struct PL3D_HardwareInfo
{
	enum : s32
	{
		OS_FAMILY_9X = 0,
		OS_FAMILY_NT = 1,
		OS_FAMILY_OTHER = 2,
		OS_KIND_NEWER = 5,
		VENDOR_NVIDIA = 0,
		VENDOR_ATI = 1,
		VENDOR_OTHER = 2,
		AGP_NONE = 0,
		AGP_DISABLED = 1,
		AGP_ENABLED = 2,
	};

	static PL3D_HardwareInfo ourInfo;

	// Back to the defaults the hardware tests start from.
	void Reset() { *this = PL3D_HardwareInfo(); }

	s32 myDesktopRect[4] = {0, 0, 0, 0}; // left, top, right, bottom
	f32 myDesktopAspectRatio = 4.0f / 3.0f;
	s32 myOsFamily = OS_FAMILY_OTHER;
	s32 myOsKind = OS_KIND_NEWER;
	u64 myPhysicalMemory = 0; // bytes
	u64 myAvailableMemory = 0; // bytes: swap + physical memory
	u64 myDiskSize = 0; // MB
	u64 myDiskFree = 0; // MB
	// The graphics API's version (the GL context's here) and its letter.
	u64 myDirectXMajor = 0;
	u64 myDirectXMinor = 0;
	char myDirectXLetter[256] = {};
	u32 myAdapterCount = 1;
	u32 myAdapter = 0;
	u32 myDeviceId = 0;
	u32 myVendorId = 0;
	char myDescription[512] = {};
	char myDisplayDeviceName[256] = {};
	s32 myVendorKind = VENDOR_OTHER;
	u64 myDriverVersion = 0; // four 16-bit parts, the highest first
	s32 myPixelShaderVersion = 0; // 0x0200 for 2.0
	s32 myVertexShaderVersion = 0;
	s32 myTextureUnits = 0;
	u32 myVideoMemory = 0; // MB
	s32 myAgpMode = AGP_NONE;
	s32 myMaxMultisample = 0; // 0, 2, 4, 9 or 17
	bool myDdi9Flag = false;
	u32 myGpuCount = 1;
};

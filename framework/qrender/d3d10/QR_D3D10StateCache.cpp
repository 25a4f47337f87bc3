/*
 * Finds or makes the shared object for a description; the three getters differ only in the map
 * they pass to one template.
 */
#include "QR_D3D10StateCache.h"

namespace
{
	template <typename State, typename Desc>
	const State* StateCacheGet(std::map<std::string, std::unique_ptr<State>>& aMap, const Desc& aDesc)
	{
		// The length is given, so zero bytes inside the description do not end the key.
		std::string key(reinterpret_cast<const char*>(&aDesc), sizeof(aDesc));
		std::unique_ptr<State>& slot = aMap[key];
		// A new key has just received a null slot, which is filled here.
		if (!slot)
			slot.reset(new State{aDesc});
		return slot.get();
	}
}

const QR_D3D10RasterizerState* QR_D3D10StateCache::GetRasterizerState(const QR_D3D10RasterizerDesc& aDesc)
{
	return StateCacheGet(myRasterizerStates, aDesc);
}

const QR_D3D10BlendState* QR_D3D10StateCache::GetBlendState(const QR_D3D10BlendDesc& aDesc)
{
	return StateCacheGet(myBlendStates, aDesc);
}

const QR_D3D10DepthStencilState* QR_D3D10StateCache::GetDepthStencilState(const QR_D3D10DepthStencilDesc& aDesc)
{
	return StateCacheGet(myDepthStencilStates, aDesc);
}

void QR_D3D10StateCache::ReleaseAll()
{
	myBlendStates.clear();
	myRasterizerStates.clear();
	myDepthStencilStates.clear();
}

// QR_SharedCompoundParticleData: a definition whose emitter runs the emitters
// of other definitions together. Its file, after the "COMPOUND" line, lists
// them one a line as "PE <name>"; the first line of another form ends the
// list (and is consumed). The names are kept in order; the compound emitter
// looks them up.
#pragma once

#include "QR_SharedParticleData.h"

#include <string>
#include <vector>

class QR_SharedCompoundParticleData : public QR_SharedParticleData
{
public:
	QR_SharedCompoundParticleData() : QR_SharedParticleData(QR_PARTICLEDATA_COMPOUND) { myNames.reserve(2); }

	std::vector<std::string> myNames;

protected:
	~QR_SharedCompoundParticleData() override = default;
	[[nodiscard]] bool Load(QF_File& aFile) override;
};

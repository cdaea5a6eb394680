#pragma once

#include "data_file_lookup.h"

namespace mirtel {

// The manual and the sounds lie beside mirtel.exe, wherever it was unpacked or installed.
class TWinDataFiles : public IDataFiles {
public:
    std::string Find(const std::string& relativePath) const override;
};

}  // namespace mirtel

#pragma once

namespace sw {

/// The store and the thread materials that follow its selection, in the scene being built
/// ("General": they live for the whole run). The store comes first: the materials read it when
/// they wake.
void BuildStore();

}  // namespace sw

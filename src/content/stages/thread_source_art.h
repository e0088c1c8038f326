#pragma once
// What the thread visibly comes from: an eyelet that rides a guide rail above the coil.
namespace sw {

class Transform;
struct ThreadSourceTuning;

/// The eyelet under the thread source (it travels with it; the thread leaves from the eyelet's
/// middle, the source's own position) and the rail along the source's whole travel.
void BuildThreadSourceArt(Transform& source, const ThreadSourceTuning& travel);

}  // namespace sw

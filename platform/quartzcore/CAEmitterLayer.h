/*
 * Splits an emitter into cells, which describe one kind of particle each, and a layer, which
 * places them and scales their values. The setters here only store what they are given, without
 * clamping or checking names. Cells are shared by reference, so one cell may serve several layers
 * and a change to it reaches all of them. The layer alone adds copying and key path access for
 * animation.
 */
#pragma once
// Particle emitters. Every parameter is stored as set.
//
// The renderer draws a deterministic approximation: particles are born at
// evenly spaced times (emitter birthRate × cell birthRate per second) since
// the emitter's seed time (the media time the layer was made, or
// `setSeedTime`), each placed, aimed and varied by a fixed pseudo-random
// sequence of its index, moved by its velocity, and drawn as the cell's
// contents multiplied by its colour, channel by channel (white contents take
// the colour, black ones stay black; cells without contents draw nothing),
// scaled by
// scale + scaleSpeed × age, with alpha = colour alpha + alphaSpeed × age,
// while its age is below its lifetime. The same time always gives the same picture.

#include "platform/quartzcore/CALayer.h"

// Values for emitterShape. The layer keeps a std::string, so compare with these by content, not by
// pointer.
inline const char* const kCAEmitterLayerPoint = "point";
inline const char* const kCAEmitterLayerLine = "line";
inline const char* const kCAEmitterLayerRectangle = "rectangle";
inline const char* const kCAEmitterLayerCuboid = "cuboid";
inline const char* const kCAEmitterLayerCircle = "circle";
inline const char* const kCAEmitterLayerSphere = "sphere";

// Values for emitterMode; volume is the default.
inline const char* const kCAEmitterLayerPoints = "points";
inline const char* const kCAEmitterLayerOutline = "outline";
inline const char* const kCAEmitterLayerSurface = "surface";
inline const char* const kCAEmitterLayerVolume = "volume";

// Values for renderMode; unordered is the default.
inline const char* const kCAEmitterLayerUnordered = "unordered";
inline const char* const kCAEmitterLayerOldestFirst = "oldestFirst";
inline const char* const kCAEmitterLayerOldestLast = "oldestLast";
inline const char* const kCAEmitterLayerBackToFront = "backToFront";
/// Particles add their light (Cairo's ADD operator).
inline const char* const kCAEmitterLayerAdditive = "additive";

// One kind of particle. A new cell shows nothing: its birth rate and lifetime are 0 and it has no
// contents, so set all three.
class CAEmitterCell : public NSObject {
    OBJC_CLASS(CAEmitterCell)
public:
    CAEmitterCell() = default;
    static Strong<CAEmitterCell> emitterCell() { return objc::make<CAEmitterCell>(); }

    const std::string& name() const { return m_name; }
    void setName(NSStringArg n) { m_name = n.str(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool e) { m_enabled = e; }
    CGImageRef contents() const { return m_contents; }
    void setContents(const CGImageRef& image) { m_contents = image; }
    /// Pixels of contents per point; 1 until set.
    CGFloat contentsScale() const { return m_contentsScale; }
    // With a scale of 2, an image 64 pixels wide covers 32 points before the particle's own scale
    // applies.
    void setContentsScale(CGFloat s) { m_contentsScale = s; }
    float birthRate() const { return m_birthRate; }
    // Particles per second before the layer's multiplier: 10 here and 2 on the layer give 20 per
    // second, one every 0.05 s.
    void setBirthRate(float r) { m_birthRate = r; }
    float lifetime() const { return m_lifetime; }
    // Seconds. A particle is drawn only while its age is below its lifetime, so with 0 and no
    // range none appears.
    void setLifetime(float l) { m_lifetime = l; }
    float lifetimeRange() const { return m_lifetimeRange; }
    void setLifetimeRange(float r) { m_lifetimeRange = r; }
    CGFloat velocity() const { return m_velocity; }
    void setVelocity(CGFloat v) { m_velocity = v; }
    CGFloat velocityRange() const { return m_velocityRange; }
    void setVelocityRange(CGFloat r) { m_velocityRange = r; }
    CGFloat xAcceleration() const { return m_xAcceleration; }
    void setXAcceleration(CGFloat a) { m_xAcceleration = a; }
    CGFloat yAcceleration() const { return m_yAcceleration; }
    void setYAcceleration(CGFloat a) { m_yAcceleration = a; }
    /// Angles in radians; longitude 0 points along +x.
    CGFloat emissionLongitude() const { return m_emissionLongitude; }
    // A caller holding 90 degrees must pass about 1.5708.
    void setEmissionLongitude(CGFloat a) { m_emissionLongitude = a; }
    CGFloat emissionLatitude() const { return m_emissionLatitude; }
    void setEmissionLatitude(CGFloat a) { m_emissionLatitude = a; }
    CGFloat emissionRange() const { return m_emissionRange; }
    void setEmissionRange(CGFloat r) { m_emissionRange = r; }
    CGFloat scale() const { return m_scale; }
    void setScale(CGFloat s) { m_scale = s; }
    CGFloat scaleRange() const { return m_scaleRange; }
    void setScaleRange(CGFloat r) { m_scaleRange = r; }
    CGFloat scaleSpeed() const { return m_scaleSpeed; }
    // Change of scale per second of age: scale 1 with speed -0.25 gives 0.5 at age 2.
    void setScaleSpeed(CGFloat s) { m_scaleSpeed = s; }
    CGFloat spin() const { return m_spin; }
    void setSpin(CGFloat s) { m_spin = s; }
    CGFloat spinRange() const { return m_spinRange; }
    void setSpinRange(CGFloat r) { m_spinRange = r; }
    /// Opaque white until set.
    CGColorRef color() const { return m_color; }
    // Multiplied with the contents channel by channel, so the default white leaves the image's own
    // colours as they are.
    void setColor(const CGColorRef& c) { m_color = c; }
    float redRange() const { return m_redRange; }
    void setRedRange(float r) { m_redRange = r; }
    float greenRange() const { return m_greenRange; }
    void setGreenRange(float r) { m_greenRange = r; }
    float blueRange() const { return m_blueRange; }
    void setBlueRange(float r) { m_blueRange = r; }
    float alphaRange() const { return m_alphaRange; }
    void setAlphaRange(float r) { m_alphaRange = r; }
    float redSpeed() const { return m_redSpeed; }
    void setRedSpeed(float s) { m_redSpeed = s; }
    float greenSpeed() const { return m_greenSpeed; }
    void setGreenSpeed(float s) { m_greenSpeed = s; }
    float blueSpeed() const { return m_blueSpeed; }
    void setBlueSpeed(float s) { m_blueSpeed = s; }
    float alphaSpeed() const { return m_alphaSpeed; }
    // Added per second of age: a colour alpha of 1 with speed -0.5 reaches 0 at age 2, so a
    // lifetime of 2 lets the particle fade out just as it ends.
    void setAlphaSpeed(float s) { m_alphaSpeed = s; }
    /// Sub-cells: stored, not drawn.
    const std::vector<Strong<CAEmitterCell>>& emitterCells() const { return m_emitterCells; }
    // The references are strong: a cell placed among its own descendants forms a cycle that is
    // never freed.
    void setEmitterCells(std::vector<Strong<CAEmitterCell>> cells) { m_emitterCells = std::move(cells); }

private:
    std::string m_name;
    bool m_enabled = true;
    CGImageRef m_contents;
    CGFloat m_contentsScale = 1;
    float m_birthRate = 0, m_lifetime = 0, m_lifetimeRange = 0;
    CGFloat m_velocity = 0, m_velocityRange = 0, m_xAcceleration = 0, m_yAcceleration = 0;
    CGFloat m_emissionLongitude = 0, m_emissionLatitude = 0, m_emissionRange = 0;
    CGFloat m_scale = 1, m_scaleRange = 0, m_scaleSpeed = 0, m_spin = 0, m_spinRange = 0;
    // Built anew for each cell as it is constructed.
    CGColorRef m_color = CGColorCreateGenericRGB(1, 1, 1, 1);
    float m_redRange = 0, m_greenRange = 0, m_blueRange = 0, m_alphaRange = 0;
    float m_redSpeed = 0, m_greenSpeed = 0, m_blueSpeed = 0, m_alphaSpeed = 0;
    std::vector<Strong<CAEmitterCell>> m_emitterCells;
};

// The layer holds the cells together with the values that apply to all of them. Its position, size
// and multipliers can be animated by key path; depth, z position, shape, modes and seed are not
// among the paths it handles itself.
class CAEmitterLayer : public CALayer {
    OBJC_CLASS(CAEmitterLayer)
public:
    CAEmitterLayer();
    static Strong<CAEmitterLayer> layer() { return objc::make<CAEmitterLayer>(); }

    const std::vector<Strong<CAEmitterCell>>& emitterCells() const { return m_emitterCells; }
    // Stores the list exactly as given, null entries included, unlike the NSArray overload, which
    // keeps only CAEmitterCell objects.
    void setEmitterCells(std::vector<Strong<CAEmitterCell>> cells) { m_emitterCells = std::move(cells); }
    // Replaces the whole list; a null array leaves it empty.
    void setEmitterCells(const NSArray* cells);
    /// In the layer's bounds space.
    CGPoint emitterPosition() const { return m_emitterPosition; }
    // The default is (0, 0), not the middle: in bounds of 200 × 100 with origin (0, 0), the centre
    // is (100, 50).
    void setEmitterPosition(CGPoint p) { m_emitterPosition = p; }
    CGFloat emitterZPosition() const { return m_emitterZPosition; }
    void setEmitterZPosition(CGFloat z) { m_emitterZPosition = z; }
    CGSize emitterSize() const { return m_emitterSize; }
    void setEmitterSize(CGSize s) { m_emitterSize = s; }
    CGFloat emitterDepth() const { return m_emitterDepth; }
    void setEmitterDepth(CGFloat d) { m_emitterDepth = d; }
    const std::string& emitterShape() const { return m_emitterShape; }
    // Any string is accepted and kept, even one that matches none of the constants.
    void setEmitterShape(NSStringArg s) { m_emitterShape = s.str(); }
    const std::string& emitterMode() const { return m_emitterMode; }
    void setEmitterMode(NSStringArg m) { m_emitterMode = m.str(); }
    const std::string& renderMode() const { return m_renderMode; }
    void setRenderMode(NSStringArg m) { m_renderMode = m.str(); }
    /// Multipliers of every cell's value.
    float birthRate() const { return m_birthRate; }
    // Births are counted from the seed time, so a new rate moves past births as well as future
    // ones: the fifth interval ends at 0.5 s at 10 per second, but at 0.25 s at 20.
    void setBirthRate(float r) { m_birthRate = r; }
    float lifetime() const { return m_lifetime; }
    // A cell lifetime of 2 s with 0.5 here gives 1 s.
    void setLifetime(float l) { m_lifetime = l; }
    float velocity() const { return m_velocity; }
    void setVelocity(float v) { m_velocity = v; }
    float scale() const { return m_scale; }
    void setScale(float s) { m_scale = s; }
    float spin() const { return m_spin; }
    void setSpin(float s) { m_spin = s; }
    unsigned seed() const { return m_seed; }
    void setSeed(unsigned s) { m_seed = s; }
    bool preservesDepth() const { return m_preservesDepth; }
    void setPreservesDepth(bool p) { m_preservesDepth = p; }
    /// The media time particles are counted from.
    CFTimeInterval seedTime() const { return m_seedTime; }
    // An earlier time makes the emitter look as if it had been running already. At media time 100,
    // a seed time of 95 with 20 births per second and a lifetime of 2 s shows about 40 particles
    // at once instead of an empty start.
    void setSeedTime(CFTimeInterval t) { m_seedTime = t; }

    // A field added to this class must be added there too, or copies fall back to its default.
    void copyStateTo(CALayer* other) const override;

protected:
    bool setAnimatableValue(const std::string& keyPath, NSObject* value) override;
    Strong<NSObject> animatableValue(const std::string& keyPath) const override;

private:
    std::vector<Strong<CAEmitterCell>> m_emitterCells;
    CGPoint m_emitterPosition{};
    CGFloat m_emitterZPosition = 0;
    CGSize m_emitterSize{};
    CGFloat m_emitterDepth = 0;
    std::string m_emitterShape = kCAEmitterLayerPoint;
    std::string m_emitterMode = kCAEmitterLayerVolume;
    std::string m_renderMode = kCAEmitterLayerUnordered;
    // Neutral multipliers: cell values apply unchanged until these are set.
    float m_birthRate = 1, m_lifetime = 1, m_velocity = 1, m_scale = 1, m_spin = 1;
    unsigned m_seed = 0;
    bool m_preservesDepth = false;
    // The constructor's initializer list replaces this 0 with the current media time.
    CFTimeInterval m_seedTime = 0;
};

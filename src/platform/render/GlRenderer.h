#pragma once
// Draws a SceneFrame and a UiFrame with OpenGL 3.3 core (ES 3.0 compatible
// calls only): shadow map, sky, instanced meshes, then the interface over it.
// Needs a current GL context on the calling (main) thread for its whole life.
#include <string>
#include <vector>

#include "platform/image/Bitmap.h"
#include "platform/render/SceneFrame.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/UiMesh.h"

namespace mecha {

class GlRenderer {
public:
    static constexpr int kShadowSize = kShadowMapSize;

    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Where linked programs are kept between runs (platform/render/ProgramCache.h);
    // empty (the default): every program is compiled from source.
    static void setProgramCacheDir(std::string dir) { cacheDir() = std::move(dir); }
    // Compiles shaders (or takes them from the cache) and makes the meshes.
    // gles: the context is OpenGL ES 3.
    bool init(bool gles, std::string& error);
    // width, height: the drawable in pixels.
    void draw(const SceneFrame& scene, const ui::UiFrame& ui, int width, int height);
    // The yardstick of fill cost: one full-screen quad drawn with the lit mesh
    // shader (lighting, shadow lookup and fog as `lighting` sets them).
    void drawReferenceQuad(const SceneFrame& lighting, int width, int height);
    // The 3D view is drawn at this fraction of the drawable's width and height
    // and brought up to it before the interface, which is drawn at full size.
    void setRenderScale(float scale) { scale_ = scale; }
    float renderScale() const { return scale_; }
    // Casters drawn into the shadow map with their faces turned from the sun
    // culled (the default), or every face (to compare the two pictures).
    void setShadowCulling(bool on) { shadowCulling_ = on; }
    // Programs init() took from the cache instead of compiling them.
    int programsFromCache() const { return fromCache_; }
    // Draw calls issued by the last draw().
    int drawCalls() const { return drawCalls_; }
    // Where a frame's time goes, for profiling: with timing on, draw() waits
    // for the driver after each pass (which costs the overlap of CPU and GPU
    // work, so the frame is slower) and adds each pass's milliseconds here.
    // `other` is the time between draws: the game's frame and the swap.
    // cpuMs is the processor time of all the process's threads meanwhile: on a
    // software renderer that is the pass's work, and it holds still when other
    // programs share the machine, where the wall time does not.
    struct PassTimes {
        enum Pass { other, shadow, mesh, sky, faded, upscale, ui, count };
        double ms[count] = {};
        double cpuMs[count] = {};
        // Mesh instances and the vertices they bring, in the shadow pass and in
        // the lit passes (counted under mesh, see-through bodies included).
        double instances[count] = {}, vertices[count] = {};
        int frames = 0;
    };
    void setPassTiming(bool on) { timing_ = on; passTimes_ = {}; }
    const PassTimes& passTimes() const { return passTimes_; }
    // The back buffer as drawn (call before swapping), rows top to bottom.
    bool readPixels(int width, int height, Bitmap& out);
    // The context these objects lived in is gone (a phone resumed without it):
    // the destructor deletes nothing, since the names would now be another
    // context's.
    void abandon() { mesh_[1][0].id = 0; }

private:
    struct Program {
        unsigned id = 0;
        int loc(const char* name) const;
    };
    static std::string& cacheDir();
    bool compile(Program& p, const std::string& name, const char* vs, const char* fs, const std::string& defines,
                 std::string& error);
    // A run of instances of one shape in the instance buffer.
    struct Run {
        size_t offset = 0, count = 0;
    };
    using Runs = Run[kShapeCount];
    void uploadInstances(const SceneFrame& scene);
    void drawFaded(const SceneFrame& scene);
    // The lit meshes, pattern by pattern, each with its own program.
    void drawLit(const Runs* byPattern, const SceneFrame& scene, const Mat4& viewProj);
    // shaded: lit meshes; else the shadow map's casters, their faces turned
    // from the sun culled when cullClosed.
    void drawShapes(const Runs& runs, const Program& p, bool shaded, bool cullClosed = false);
    void syncAtlas();
    void uploadAtlasMips(const Bitmap& base, int y0, int y1);
    void bindPicture(int texture, int& w, int& h);
    void useMeshProgram(const Program& p, const SceneFrame& scene, const Mat4& viewProj);
    bool sceneTarget(int w, int h);
    void drawScene(const SceneFrame& scene, unsigned target, int width, int height);
    void drawInterface(const ui::UiFrame& ui, int width, int height);

    bool gles_ = false;
    bool ready_ = false;
    bool cacheable_ = false;
    bool shadowCulling_ = true;
    bool timing_ = false;
    PassTimes passTimes_;
    double passMark_ = 0, passCpuMark_ = 0;  // wall and process-CPU milliseconds at the last mark
    void markPass(PassTimes::Pass pass);
    std::string driver_;  // the strings a cached program must have been made under
    int fromCache_ = 0;
    // The mesh programs by shadow filter (0: one tap, below full size; 1: four)
    // and pattern. The one-tap set is compiled the first time it is drawn.
    Program mesh_[2][kPatternCount], depth_, sky_, ui_;
    bool meshProgram(bool soft, int pattern, std::string& error);
    std::string meshError_;
    bool oneTapBroken_ = false;
    float scale_ = 1;
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneW_ = 0, sceneH_ = 0;
    unsigned shapeVao_[kShapeCount] = {}, shapeVbo_[kShapeCount] = {}, shapeEbo_[kShapeCount] = {};
    int shapeVertexCount_[kShapeCount] = {};
    int shapeIndexCount_[kShapeCount] = {};
    float shapeHalf_[kShapeCount][3] = {};
    unsigned instanceVbo_ = 0;
    size_t instanceCapacity_ = 0;
    // This frame's instances as uploaded: the view's and the see-through
    // ones grouped by pattern, the shadow casters by shape only.
    Runs viewRuns_[kPatternCount] = {}, fadedRuns_[kPatternCount] = {}, shadowRuns_ = {};
    std::vector<MeshInstance> staged_;
    unsigned shadowFbo_ = 0, shadowTex_ = 0;
    unsigned emptyVao_ = 0;
    unsigned uiVao_ = 0, uiVbo_ = 0, uiEbo_ = 0;
    unsigned atlasTex_ = 0;
    uint32_t atlasVersion_ = 0;
    std::vector<uint8_t> atlasMips_[ui::Atlas::kMipLevels];  // levels 1.., as uploaded
    std::vector<unsigned> pictureTex_;  // downloaded pictures' textures, by Sprite::texture - 1
    int drawCalls_ = 0;
};

}  // namespace mecha

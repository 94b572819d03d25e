// The GL renderer, in four parts:
//   programs     shader stages compiled and linked, init and teardown
//   uploads      per-frame mesh instances, the interface atlas, pictures
//   drawing      meshes, the reference quad, the fade, then draw(): the scene
//                and the interface in one frame
//   read-back    readPixels for pictures
#include "platform/render/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "platform/log/Log.h"
#include "platform/render/Gl.h"
#include "platform/render/ProgramCache.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/Shaders.h"
#include "platform/ui/Atlas.h"
#include "platform/ui/Sprites.h"

namespace mecha {

// The name is looked up again on each call. A uniform the linked program does not use gives -1,
// which the glUniform calls ignore.
int GlRenderer::Program::loc(const char* name) const { return glGetUniformLocation(id, name); }

namespace {
// Returns 0 on failure with the stage and GL's log in error. GL never uses 0 for a real shader, so
// callers can test the result directly. A log longer than the buffer is cut, but still ends in
// NUL.
unsigned compileStage(GLenum type, const std::string& src, std::string& error) {
    unsigned s = glCreateShader(type);
    const char* text = src.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    int ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// GL_FALSE means no transposing: the 16 floats go over as stored and GL reads them column by
// column.
void setMat(int loc, const Mat4& m) { glUniformMatrix4fv(loc, 1, GL_FALSE, m.m); }
void setVec3(int loc, Vec3 v) { glUniform3f(loc, v.x, v.y, v.z); }
void setColor(int loc, Color c) { glUniform3f(loc, c.r, c.g, c.b); }
}  // namespace

std::string& GlRenderer::cacheDir() {
    static std::string dir;
    return dir;
}

namespace {
bool linked(unsigned id) {
    int ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    return ok != 0;
}
}  // namespace

// From the cache when it holds this program for this driver, else compiled,
// linked and (with a cache) written to it.
bool GlRenderer::compile(Program& p, const std::string& name, const char* vs, const char* fs, const std::string& defines,
                         std::string& error) {
    const std::string head =
        (gles_ ? "#version 300 es\nprecision highp float;\nprecision highp sampler2DShadow;\n" : "#version 330 core\n") + defines;
    const std::string vsText = head + vs, fsText = head + fs;
    std::string path;
    uint64_t key = 0;
    if (cacheable_) {
        path = cacheDir() + "/" + name + (gles_ ? "-es" : "-gl") + ".bin";
        key = programcache::keyOf(driver_, vsText, fsText);
        std::string bytes;
        programcache::readFile(path, bytes);
        uint32_t format = 0;
        std::vector<uint8_t> binary;
        switch (programcache::unpack(bytes, key, format, binary)) {
            case programcache::Read::ok:
                p.id = glCreateProgram();
                glProgramBinary(p.id, format, binary.data(), GLsizei(binary.size()));
                if (glGetError() == GL_NO_ERROR && linked(p.id)) {
                    ++fromCache_;
                    return true;
                }
                glDeleteProgram(p.id);
                p.id = 0;
                logLine("render: program cache: the driver refused " + name + "; compiled again");
                break;
            case programcache::Read::damaged:
                logError(std::string("render: program cache: ") + path + " is damaged; ignored, compiled again");
                break;
            case programcache::Read::stale:  // another driver or other source: made again, quietly
            case programcache::Read::missing: break;
        }
    }
    unsigned v = compileStage(GL_VERTEX_SHADER, vsText, error);
    if (!v) return false;
    unsigned f = compileStage(GL_FRAGMENT_SHADER, fsText, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    p.id = glCreateProgram();
    glAttachShader(p.id, v);
    glAttachShader(p.id, f);
    if (cacheable_) glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    glLinkProgram(p.id);
    glDeleteShader(v);
    glDeleteShader(f);
    if (!linked(p.id)) {
        char log[2048];
        glGetProgramInfoLog(p.id, sizeof log, nullptr, log);
        error = std::string("shader link: ") + log;
        return false;
    }
    if (cacheable_) {
        int length = 0;
        glGetProgramiv(p.id, GL_PROGRAM_BINARY_LENGTH, &length);
        std::vector<uint8_t> binary(size_t(std::max(length, 0)));
        GLenum format = 0;
        GLsizei got = 0;
        if (length > 0) glGetProgramBinary(p.id, length, &got, &format, binary.data());
        binary.resize(size_t(std::max(got, 0)));
        if (glGetError() == GL_NO_ERROR && !binary.empty() &&
            !programcache::writeFile(path, programcache::pack(key, uint32_t(format), binary)))
            logError("render: program cache: cannot write " + path);
    }
    return true;
}

bool GlRenderer::meshProgram(bool soft, int pattern, std::string& error) {
    Program& p = mesh_[soft][pattern];
    if (p.id) return true;
    if (compile(p, std::string("mesh-") + kPatternNames[pattern] + (soft ? "" : "-1tap"), shaders::kMeshVertex,
                shaders::kMeshFragment,
                "#define PATTERN " + std::to_string(pattern) + "\n#define SOFT_SHADOWS " + (soft ? "1" : "0") + "\n", error))
        return true;
    if (p.id) glDeleteProgram(p.id);
    p.id = 0;
    return false;
}

bool GlRenderer::init(bool gles, std::string& error) {
    gles_ = gles;
    int formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    cacheable_ = !cacheDir().empty() && formats > 0;
    if (cacheable_) {
        for (GLenum e : {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_SHADING_LANGUAGE_VERSION}) {
            const auto* text = reinterpret_cast<const char*>(glGetString(e));
            driver_ += std::string(text ? text : "") + "\n";
        }
    }
    glGetError();
    for (int pattern = 0; pattern < kPatternCount; ++pattern)
        if (!meshProgram(true, pattern, error)) return false;
    if (!compile(depth_, "depth", shaders::kDepthVertex, shaders::kDepthFragment, "", error) ||
        !compile(sky_, "sky", shaders::kSkyVertex, shaders::kSkyFragment, "", error) ||
        !compile(ui_, "ui", shaders::kUiVertex, shaders::kUiFragment, "", error))
        return false;

    glGenBuffers(1, &instanceVbo_);
    for (int s = 0; s < kShapeCount; ++s) {
        MeshData m = buildShape(Shape(s));
        float hi[3] = {0, 0, 0};
        for (auto& v : m.vertices) {
            hi[0] = std::max(hi[0], std::fabs(v.px));
            hi[1] = std::max(hi[1], std::fabs(v.py));
            hi[2] = std::max(hi[2], std::fabs(v.pz));
        }
        std::copy(hi, hi + 3, shapeHalf_[s]);
        glGenVertexArrays(1, &shapeVao_[s]);
        glBindVertexArray(shapeVao_[s]);
        glGenBuffers(1, &shapeVbo_[s]);
        glBindBuffer(GL_ARRAY_BUFFER, shapeVbo_[s]);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(m.vertices.size() * sizeof(MeshVertex)), m.vertices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glGenBuffers(1, &shapeEbo_[s]);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shapeEbo_[s]);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * 2), m.indices.data(), GL_STATIC_DRAW);
        shapeIndexCount_[s] = int(m.indices.size());
        shapeVertexCount_[s] = int(m.vertices.size());
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        for (int a = 2; a <= 7; ++a) {
            glEnableVertexAttribArray(unsigned(a));
            glVertexAttribDivisor(unsigned(a), 1);
        }
    }

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the shadow map framebuffer is incomplete";
        return false;
    }

    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &uiVao_);
    glBindVertexArray(uiVao_);
    glGenBuffers(1, &uiVbo_);
    glGenBuffers(1, &uiEbo_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UiVertex), reinterpret_cast<void*>(8));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ui::UiVertex), reinterpret_cast<void*>(16));
    glBindVertexArray(0);
    glGenTextures(1, &atlasTex_);
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) error = "OpenGL reported an error while setting up";
    return ready_;
}

GlRenderer::~GlRenderer() {
    if (!mesh_[1][0].id) return;
    for (const auto& set : mesh_)
        for (const Program& p : set)
            if (p.id) glDeleteProgram(p.id);
    for (Program* p : {&depth_, &sky_, &ui_}) glDeleteProgram(p->id);
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteRenderbuffers(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    glDeleteVertexArrays(kShapeCount, shapeVao_);
    glDeleteBuffers(kShapeCount, shapeVbo_);
    glDeleteBuffers(kShapeCount, shapeEbo_);
    glDeleteBuffers(1, &instanceVbo_);
    glDeleteFramebuffers(1, &shadowFbo_);
    glDeleteTextures(1, &shadowTex_);
    glDeleteTextures(1, &atlasTex_);
    for (unsigned id : pictureTex_)
        if (id) glDeleteTextures(1, &id);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &uiVao_);
    glDeleteBuffers(1, &uiVbo_);
    glDeleteBuffers(1, &uiEbo_);
}

// Every list into one buffer: the view's and the see-through instances
// grouped by pattern (each group in the list's own order, so still nearest
// first), the shadow casters by shape.
void GlRenderer::uploadInstances(const SceneFrame& scene) {
    staged_.clear();
    const auto byPattern = [this](const std::vector<MeshInstance>* lists, Runs* runs) {
        for (int pattern = 0; pattern < kPatternCount; ++pattern)
            for (int s = 0; s < kShapeCount; ++s) {
                Run& run = runs[pattern][s];
                run.offset = staged_.size() * sizeof(MeshInstance);
                for (const MeshInstance& m : lists[s])
                    if (std::clamp(int(m.params[2]), 0, kPatternCount - 1) == pattern) staged_.push_back(m);
                run.count = staged_.size() - run.offset / sizeof(MeshInstance);
            }
    };
    byPattern(scene.view_, viewRuns_);
    byPattern(scene.faded_, fadedRuns_);
    for (int s = 0; s < kShapeCount; ++s) {
        shadowRuns_[s] = {staged_.size() * sizeof(MeshInstance), scene.shadow_[s].size()};
        staged_.insert(staged_.end(), scene.shadow_[s].begin(), scene.shadow_[s].end());
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    size_t bytes = std::max<size_t>(staged_.size(), 1) * sizeof(MeshInstance);
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 3 / 2;
    // Orphan the old storage so the driver need not wait for last frame's draws.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    if (!staged_.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(staged_.size() * sizeof(MeshInstance)), staged_.data());
}

void GlRenderer::drawShapes(const Runs& runs, const Program& p, bool shaded, bool cullClosed) {
    for (int s = 0; s < kShapeCount; ++s) {
        if (runs[s].count == 0) continue;
        if (!shaded) (cullClosed && Shape(s) != Shape::Plane ? glEnable : glDisable)(GL_CULL_FACE);
        glBindVertexArray(shapeVao_[s]);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t stride = sizeof(MeshInstance), base = runs[s].offset;
        for (int a = 0; a < 4; ++a)
            glVertexAttribPointer(unsigned(2 + a), 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + size_t(a) * 16));
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 64));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + 80));
        if (shaded) glUniform3f(p.loc("uShapeHalf"), shapeHalf_[s][0], shapeHalf_[s][1], shapeHalf_[s][2]);
        glDrawElementsInstanced(GL_TRIANGLES, shapeIndexCount_[s], GL_UNSIGNED_SHORT, nullptr, GLsizei(runs[s].count));
        ++drawCalls_;
        if (timing_) {
            const int pass = shaded ? PassTimes::mesh : PassTimes::shadow;
            passTimes_.instances[pass] += double(runs[s].count);
            passTimes_.vertices[pass] += double(runs[s].count) * shapeVertexCount_[s];
        }
    }
}

void GlRenderer::drawLit(const Runs* byPattern, const SceneFrame& scene, const Mat4& viewProj) {
    for (int pattern = 0; pattern < kPatternCount; ++pattern) {
        bool any = false;
        for (const Run& r : byPattern[pattern]) any |= r.count > 0;
        if (!any) continue;
        // Four shadow taps at full size, one below it.
        bool soft = scale_ >= 1 || oneTapBroken_;
        if (!soft && !meshProgram(false, pattern, meshError_)) {
            logError("render: " + meshError_ + "; the view is drawn with soft shadows");
            oneTapBroken_ = soft = true;
        }
        const Program& p = mesh_[soft][pattern];
        useMeshProgram(p, scene, viewProj);
        drawShapes(byPattern[pattern], p, true);
    }
}

// The atlas's smaller levels, made here rather than by glGenerateMipmap: the
// software renderer took a fifth of a second for it on the first frame (and
// again whenever text was added), a 2 x 2 box average on the CPU takes a
// couple of milliseconds for the whole atlas and far less for a few new rows.
// Rows [y0, y1) of level 0 changed; the rows of each level above them are made
// again and uploaded.
void GlRenderer::uploadAtlasMips(const Bitmap& base, int y0, int y1) {
    const std::vector<uint8_t>* src = &base.rgba;
    int sw = base.width, sh = base.height;
    for (int level = 1; level <= ui::Atlas::kMipLevels; ++level) {
        const int w = std::max(1, sw / 2), h = std::max(1, sh / 2);
        std::vector<uint8_t>& dst = atlasMips_[size_t(level - 1)];
        if (dst.size() != size_t(w) * size_t(h) * 4) {
            dst.assign(size_t(w) * size_t(h) * 4, 0);
            y0 = 0;
            y1 = sh;
        }
        y0 = y0 / 2;
        y1 = std::min(h, (y1 + 1) / 2);
        for (int y = y0; y < y1; ++y) {
            const uint8_t* r0 = src->data() + size_t(std::min(2 * y, sh - 1)) * size_t(sw) * 4;
            const uint8_t* r1 = src->data() + size_t(std::min(2 * y + 1, sh - 1)) * size_t(sw) * 4;
            uint8_t* out = dst.data() + size_t(y) * size_t(w) * 4;
            for (int x = 0; x < w; ++x) {
                const size_t a = size_t(std::min(2 * x, sw - 1)) * 4, b = size_t(std::min(2 * x + 1, sw - 1)) * 4;
                for (int c = 0; c < 4; ++c) out[size_t(x) * 4 + size_t(c)] = uint8_t((r0[a + c] + r0[b + c] + r1[a + c] + r1[b + c] + 2) / 4);
            }
        }
        if (y1 > y0)
            glTexSubImage2D(GL_TEXTURE_2D, level, 0, y0, w, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, dst.data() + size_t(y0) * size_t(w) * 4);
        src = &dst;
        sw = w;
        sh = h;
    }
}

void GlRenderer::syncAtlas() {
    ui::Atlas& a = ui::atlas();
    glBindTexture(GL_TEXTURE_2D, atlasTex_);
    int y0, y1;
    if (a.sizeVersion() != atlasVersion_) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, a.width(), a.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, a.pixels().rgba.data());
        for (int level = 1, w = a.width(), h = a.height(); level <= ui::Atlas::kMipLevels; ++level) {
            w = std::max(1, w / 2);
            h = std::max(1, h / 2);
            glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        }
        // Sprites drawn smaller than they are packed (a 128 px icon on a 34 px
        // badge) are minified through a short mip chain; the atlas's gutter is
        // wide enough that neighbours do not bleed at these levels.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, ui::Atlas::kMipLevels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasVersion_ = a.sizeVersion();
        a.clearDirty();
        for (auto& m : atlasMips_) m.clear();
        uploadAtlasMips(a.pixels(), 0, a.height());
    } else if (a.dirty(y0, y1)) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0, a.width(), y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, a.pixels().at(0, y0));
        a.clearDirty();
        uploadAtlasMips(a.pixels(), y0, y1);
    }
}

// A downloaded picture's texture, made and uploaded (that picture only) the
// first time it is drawn; texture 0, or a picture that is gone, binds the atlas.
void GlRenderer::bindPicture(int texture, int& w, int& h) {
    // When there is no picture, w and h are left untouched. draw sets them to 0 beforehand and
    // reads that as "the atlas is bound".
    const Bitmap* pic = ui::pictureTexture(texture);
    if (!pic) {
        glBindTexture(GL_TEXTURE_2D, atlasTex_);
        return;
    }
    // Picture numbers start at 1, so number 5 lives in slot 4 and the list must have at least 5
    // entries. New slots hold 0, meaning not uploaded yet. Resizing comes first because id below
    // refers into the list.
    if (size_t(texture) > pictureTex_.size()) pictureTex_.resize(size_t(texture), 0);
    unsigned& id = pictureTex_[size_t(texture) - 1];
    if (id == 0) {
        glGenTextures(1, &id);
        glBindTexture(GL_TEXTURE_2D, id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, pic->width, pic->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pic->rgba.data());
        // Pictures are drawn far smaller than they come (a 600 px banner in a
        // 180 px list): minified through mipmaps, their text and edges stay
        // smooth instead of breaking into jagged samples.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    } else {
        glBindTexture(GL_TEXTURE_2D, id);
    }
    w = pic->width;
    h = pic->height;
}

void GlRenderer::useMeshProgram(const Program& p, const SceneFrame& scene, const Mat4& viewProj) {
    glUseProgram(p.id);
    setMat(p.loc("uViewProj"), viewProj);
    setMat(p.loc("uLightViewProj"), scene.lightViewProj);
    setVec3(p.loc("uToLight"), scene.toLight);
    setVec3(p.loc("uLightColor"), scene.lightColor);
    setColor(p.loc("uAmbient"), scene.ambient);
    setColor(p.loc("uGroundAmbient"), scene.groundAmbient);
    setVec3(p.loc("uCameraPos"), scene.cameraPos);
    setColor(p.loc("uFogColor"), scene.fogColor);
    glUniform3f(p.loc("uFog"), scene.fogStart, scene.fogEnd, scene.fog ? 1.f : 0.f);
    glUniform1f(p.loc("uShadowOn"), scene.shadows ? 1.f : 0.f);
    glUniform1f(p.loc("uShadowTexel"), 1.0f / kShadowSize);
    glUniform1f(p.loc("uNight"), scene.night);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glUniform1i(p.loc("uShadow"), 0);
}

void GlRenderer::drawReferenceQuad(const SceneFrame& lighting, int width, int height) {
    drawCalls_ = 0;
    if (!ready_) return;
    // One box flattened onto the screen: in clip space (the identity as the
    // view-projection) its front face covers every pixel once.
    static SceneFrame quad;
    for (auto& list : quad.view_) list.clear();
    for (auto& list : quad.shadow_) list.clear();
    MeshInstance one{};
    const Mat4 model = Mat4::trs({0, 0, 0}, Quat{}, {2, 2, 0.001f});
    std::copy(std::begin(model.m), std::end(model.m), one.model);
    one.color[0] = one.color[1] = one.color[2] = one.color[3] = 0.7f;
    one.params[0] = 0.3f;
    quad.view_[int(Shape::Box)].push_back(one);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    uploadInstances(quad);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    drawLit(viewRuns_, lighting, Mat4{});
    glDisable(GL_CULL_FACE);
}

// See-through bodies, over everything else (sky included, so the sky still
// shows behind them). First their depth alone, then their colour blended
// where they are nearest: each pixel takes one layer, so a body's own inner
// parts (an arm behind its chest) do not show through each other, and it
// reads as one ghost of itself with the hero clear behind it.
void GlRenderer::drawFaded(const SceneFrame& scene) {
    bool any = false;
    for (const auto& list : scene.faded_) any |= !list.empty();
    if (!any) return;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    drawLit(fadedRuns_, scene, scene.viewProj);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    drawLit(fadedRuns_, scene, scene.viewProj);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

void GlRenderer::markPass(PassTimes::Pass pass) {
    if (!timing_) return;
    glFinish();
    const double now = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    const double cpuNow = double(cpu.tv_sec) * 1e3 + double(cpu.tv_nsec) * 1e-6;
    if (passMark_ > 0) {
        passTimes_.ms[pass] += now - passMark_;
        passTimes_.cpuMs[pass] += cpuNow - passCpuMark_;
    }
    passMark_ = now;
    passCpuMark_ = cpuNow;
}

// The offscreen colour and depth the scaled 3D view is drawn into, made (or
// made again) at w x h; false when the driver cannot give it.
bool GlRenderer::sceneTarget(int w, int h) {
    if (sceneFbo_ && w == sceneW_ && h == sceneH_) return true;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenRenderbuffers(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, sceneColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, sceneColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    sceneW_ = complete ? w : 0;
    sceneH_ = complete ? h : 0;
    return complete;
}

void GlRenderer::draw(const SceneFrame& scene, const ui::UiFrame& ui, int width, int height) {
    drawCalls_ = 0;
    if (!ready_) return;
    glDisable(GL_SCISSOR_TEST);
    const int sw = std::max(1, int(std::lround(float(width) * scale_)));
    const int sh = std::max(1, int(std::lround(float(height) * scale_)));
    const bool scaled = scene.hasCamera && (sw < width || sh < height) && sceneTarget(sw, sh);
    markPass(PassTimes::other);
    if (scaled) {
        drawScene(scene, sceneFbo_, sw, sh);
        // Brought up to the window's size with a bilinear stretch: edges stay
        // smooth and still as the camera moves (nearest sampling stair-steps
        // and crawls). Measured on the software renderer, the driver's blit
        // costs a third of a full-screen shader pass, even a single-tap one,
        // and a sharper five-tap cubic in a shader did not pay for itself.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sw, sh, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        markPass(PassTimes::upscale);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    } else {
        drawScene(scene, 0, width, height);
    }
    drawInterface(ui, width, height);
    glBindVertexArray(0);
    markPass(PassTimes::ui);
    passTimes_.frames += timing_;
}

// The 3D view into framebuffer `target` (0: the window's), width x height.
void GlRenderer::drawScene(const SceneFrame& scene, unsigned target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(scene.skyHorizon.r, scene.skyHorizon.g, scene.skyHorizon.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    if (scene.hasCamera) {
        uploadInstances(scene);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        if (scene.shadows) {
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
            glViewport(0, 0, kShadowSize, kShadowSize);
            glClear(GL_DEPTH_BUFFER_BIT);
            // Closed shapes cast from the sides that face the sun, which is
            // where their shadow starts: the faces turned away are culled, a
            // good part of the pass's fill. The light's view is not mirrored
            // (Mat4::lookAt), so front faces wind counter-clockwise there.
            // A plane has one side only and casts from both.
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            glFrontFace(GL_CCW);
            glEnable(GL_POLYGON_OFFSET_FILL);
            glPolygonOffset(1.5f, 3.0f);
            glUseProgram(depth_.id);
            setMat(depth_.loc("uLightViewProj"), scene.lightViewProj);
            drawShapes(shadowRuns_, depth_, false, shadowCulling_);
            glDisable(GL_CULL_FACE);
            glDisable(GL_POLYGON_OFFSET_FILL);
            markPass(PassTimes::shadow);
            glBindFramebuffer(GL_FRAMEBUFFER, target);
            glViewport(0, 0, width, height);
        }

        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // see Mat4::view: the world is mirrored into GL's view space
        drawLit(viewRuns_, scene, scene.viewProj);
        markPass(PassTimes::mesh);
        glDisable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        // The sky last, behind everything (depth 0.9999): only the pixels that
        // no mesh covered are shaded, so the city's fill is not paid twice.
        glUseProgram(sky_.id);
        glDepthMask(GL_FALSE);
        setMat(sky_.loc("uInvViewProj"), scene.viewProj.inverse());
        setVec3(sky_.loc("uCameraPos"), scene.cameraPos);
        setColor(sky_.loc("uTop"), scene.skyTop);
        setColor(sky_.loc("uHorizon"), scene.skyHorizon);
        setColor(sky_.loc("uGround"), scene.fog ? scene.fogColor : scene.groundAmbient);
        setVec3(sky_.loc("uToLight"), scene.toLight);
        setVec3(sky_.loc("uLightColor"), scene.lightColor);
        glUniform1f(sky_.loc("uNight"), scene.night);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++drawCalls_;
        glDepthMask(GL_TRUE);
        markPass(PassTimes::sky);
        drawFaded(scene);
        markPass(PassTimes::faded);
    }
}

void GlRenderer::drawInterface(const ui::UiFrame& ui, int width, int height) {
    {
        if (ui.commands.empty()) return;
        glDisable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(ui_.id);
        glActiveTexture(GL_TEXTURE0);
        syncAtlas();
        glUniform1i(ui_.loc("uAtlas"), 0);
        glUniform2f(ui_.loc("uScreen"), float(width), float(height));
        const int atlasUv = ui_.loc("uAtlasInv");
        glUniform2f(atlasUv, ui::atlas().uScale(), ui::atlas().vScale());
        // Pictures dropped for the memory budget give their textures back.
        for (int t : ui::takeDroppedPictures())
            if (size_t(t) <= pictureTex_.size() && pictureTex_[size_t(t) - 1] != 0) {
                glDeleteTextures(1, &pictureTex_[size_t(t) - 1]);
                pictureTex_[size_t(t) - 1] = 0;
            }
        int bound = 0;
        glBindVertexArray(uiVao_);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(ui.vertices.size() * sizeof(ui::UiVertex)), ui.vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiEbo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(ui.indices.size() * 4), ui.indices.data(), GL_STREAM_DRAW);
        for (const ui::UiDrawCmd& c : ui.commands) {
            if (c.indexCount == 0) continue;
            if (c.texture != bound) {
                int w = 0, h = 0;
                bindPicture(c.texture, w, h);
                if (c.texture == 0 || w == 0) glUniform2f(atlasUv, ui::atlas().uScale(), ui::atlas().vScale());
                else glUniform2f(atlasUv, 1.0f / float(w), 1.0f / float(h));
                bound = c.texture;
            }
            if (c.clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(c.x, c.y, std::max(c.w, 0), std::max(c.h, 0));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
            glDrawElements(GL_TRIANGLES, GLsizei(c.indexCount), GL_UNSIGNED_INT, reinterpret_cast<void*>(size_t(c.firstIndex) * 4));
            ++drawCalls_;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
    }
}

// Call it after draw and before the buffers are swapped, since a swap may leave the back buffer
// undefined. On failure out is unchanged.
bool GlRenderer::readPixels(int width, int height, Bitmap& out) {
    Bitmap b(width, height);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, b.rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run bottom to top.
    std::vector<uint8_t> row(size_t(width) * 4);
    // Swaps rows from both ends towards the middle. With height 5, rows 0 and 4 and rows 1 and 3
    // trade places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::memcpy(row.data(), b.at(0, y), row.size());
        std::memcpy(b.at(0, y), b.at(0, height - 1 - y), row.size());
        std::memcpy(b.at(0, height - 1 - y), row.data(), row.size());
    }
    // Forces every pixel opaque, whatever alpha the framebuffer returned.
    for (size_t i = 3; i < b.rgba.size(); i += 4) b.rgba[i] = 255;
    out = std::move(b);
    return true;
}

}  // namespace mecha

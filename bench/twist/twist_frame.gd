# The twist frame's work, ported to Godot 3 for a side-by-side benchmark (bench/twist/compare.sh
# runs it). Same workload as TwistFrame in bench/coil/twist_bench.cpp: a coil of rings (a
# 48-segment cylinder, radius 0.17, length 0.05, with caps; 0.05 apart along X), each a static
# body with a concave mesh shape and its own mesh; the coil spins at full speed (540 degrees a
# second, so every ring body is re-posed every frame); the probe casts a ray straight down from
# the thread guide at (0.3, 1.3, 0) and collects the rings within 0.06 of the hit (4 of them),
# nearest first along X; one growth step a frame raises each of them, rewriting its vertices
# through the world transform, away from the coil's axis. No rendering (the server build has
# none; ours renders through its null device).
#   godot3-server -s twist_frame.gd --rings=40 --frames=600
extends SceneTree

const SEGMENTS = 48
const RADIUS = 0.17
const SPACING = 0.05
const PROBE_RADIUS = 0.06
const STEP = 1.0 / 60.0
const SPEED = 540.0
const GROWTH = 0.09

var ring_count = 40
var timed_frames = 600
var warm_frames = 100
var coil
var rings = []
var sphere_query
var sphere
var frame = 0
var last_ticks = 0
var times = []
var listed = 0


func _initialize():
	for a in OS.get_cmdline_args():
		if a.begins_with("--rings="):
			ring_count = int(a.substr(8, a.length() - 8))
		elif a.begins_with("--frames="):
			timed_frames = int(a.substr(9, a.length() - 9))
	build()


func cylinder():
	var v = PoolVector3Array()
	var uv = PoolVector2Array()
	var idx = PoolIntArray()
	var z0 = -0.5 * SPACING
	var z1 = 0.5 * SPACING
	for k in range(SEGMENTS + 1):
		var a = TAU * k / SEGMENTS
		var x = cos(a) * RADIUS
		var y = sin(a) * RADIUS
		v.append(Vector3(x, y, z0))
		uv.append(Vector2(6.0 * k / SEGMENTS, 0))
		v.append(Vector3(x, y, z1))
		uv.append(Vector2(6.0 * k / SEGMENTS, 1))
	for k in range(SEGMENTS):
		var a = 2 * k
		var c = 2 * k + 1
		var b = 2 * (k + 1)
		var d = 2 * (k + 1) + 1
		idx.append_array(PoolIntArray([a, b, c, b, d, c]))
	for side in range(2):
		var z = z0 if side == 0 else z1
		var centre = v.size()
		v.append(Vector3(0, 0, z))
		uv.append(Vector2(0.5, 0.5))
		var first = v.size()
		for k in range(SEGMENTS + 1):
			var a = TAU * k / SEGMENTS
			v.append(Vector3(cos(a) * RADIUS, sin(a) * RADIUS, z))
			uv.append(Vector2(0.5 + 0.5 * cos(a), 0.5 + 0.5 * sin(a)))
		for k in range(SEGMENTS):
			if side == 1:
				idx.append_array(PoolIntArray([centre, first + k, first + k + 1]))
			else:
				idx.append_array(PoolIntArray([centre, first + k + 1, first + k]))
	return [v, uv, idx]


func arrays_of(v, uv, idx):
	var arrays = []
	arrays.resize(Mesh.ARRAY_MAX)
	arrays[Mesh.ARRAY_VERTEX] = v
	arrays[Mesh.ARRAY_TEX_UV] = uv
	arrays[Mesh.ARRAY_INDEX] = idx
	return arrays


func build():
	var parts = cylinder()
	var faces = PoolVector3Array()
	for i in parts[2]:
		faces.append(parts[0][i])
	var shape = ConcavePolygonShape.new()
	shape.set_faces(faces)
	coil = Spatial.new()
	get_root().add_child(coil)
	for i in range(ring_count):
		var body = StaticBody.new()
		body.collision_layer = 1 << 8
		body.transform = Transform(Basis(Vector3(0, 1, 0), PI / 2), Vector3(SPACING * (i + 0.5 - 0.5 * ring_count), 0, 0))
		var cs = CollisionShape.new()
		cs.shape = shape
		body.add_child(cs)
		var mesh = ArrayMesh.new()
		mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays_of(parts[0], parts[1], parts[2]))
		body.set_meta("ring", i)
		var mi = MeshInstance.new()
		mi.mesh = mesh
		body.add_child(mi)
		coil.add_child(body)
		rings.append({"body": body, "mesh": mesh, "vertices": PoolVector3Array(parts[0]), "uv": parts[1],
			"index": parts[2], "height": RADIUS})
	sphere_query = PhysicsShapeQueryParameters.new()
	# Kept: the query holds only the shape's id.
	sphere = SphereShape.new()
	sphere.radius = PROBE_RADIUS
	sphere_query.set_shape(sphere)
	sphere_query.collision_mask = 1 << 8


func raise(ring, value):
	var body = ring["body"]
	var xf = body.global_transform
	var inv = xf.affine_inverse()
	var centre = xf.origin
	var delta = value - ring["height"]
	var v = ring["vertices"]
	for i in range(v.size()):
		var p = xf.xform(v[i])
		var out = Vector3(0, p.y - centre.y, p.z - centre.z)
		var l = out.length()
		if l > 1e-7:
			p += out * (delta / l)
			v[i] = inv.xform(p)
	ring["vertices"] = v
	ring["height"] = value
	var mesh = ring["mesh"]
	mesh.surface_remove(0)
	mesh.add_surface_from_arrays(Mesh.PRIMITIVE_TRIANGLES, arrays_of(v, ring["uv"], ring["index"]))


func probe():
	var space = get_root().world.direct_space_state
	var from = Vector3(0.3, 1.3, 0)
	var hit = space.intersect_ray(from, from + Vector3(0, -100, 0), [], 1 << 8)
	if hit.empty():
		return
	sphere_query.transform = Transform(Basis(), hit.position)
	var found = space.intersect_shape(sphere_query, 64)
	var hit_x = hit.position.x
	var near = []
	# A concave shape is reported once for each of its triangles the sphere meets.
	var seen = {}
	for f in found:
		if seen.has(f.collider):
			continue
		seen[f.collider] = true
		near.append([abs(f.collider.global_transform.origin.x - hit_x), f.collider])
	near.sort_custom(self, "_nearer")
	listed = near.size()
	for n in near:
		var ring = rings[n[1].get_meta("ring")]
		raise(ring, ring["height"] + GROWTH * STEP)


func _nearer(a, b):
	return a[0] < b[0]


func _iteration(delta):
	var now = OS.get_ticks_usec()
	if frame > warm_frames:
		times.append(now - last_ticks)
	last_ticks = now
	frame += 1
	coil.rotate_object_local(Vector3(1, 0, 0), deg2rad(SPEED * STEP))
	probe()
	if times.size() >= timed_frames:
		times.sort()
		print("godot_twist_frame rings=%d frames=%d median_us=%d rings_under_thread=%d" % [ring_count, times.size(), times[times.size() / 2], listed])
		quit()
	return false

# The race of bench/race_bench.cpp, as the peer engine's own car is built: level1's
# ground and the two cars it races when started from its file (row1-19 and row2-19:
# the garage's first selection ends on car 19 of each row), read from garage's content
# folder (content=DIR), each a RigidBody2D chassis with two wheel bodies, each wheel on
# a GrooveJoint2D (the suspension's travel) with a DampedSpringJoint2D (its spring), a
# torque on the wheels for the motor, on a StaticBody2D ground of segments. Car 1
# drives on the gas; car 2 as garage's computer drives row 2, on the gas while slower
# than the race's computerPace of its top speed and its nose no steeper than
# COMPUTER_STEEPEST. With --fixed-fps 60 every main-loop iteration is one physics step: after `warm`
# of them it times `frames` more and prints one RESULT line with the time each took,
# then quits; mode=empty times the same loop with an empty world, the engine's own
# cost of a frame. (Its physics-time monitor is refreshed once a second, too seldom.)
# With --fixed-fps 10 an iteration runs six steps of 1/60 s back to back, and step_us
# is the mean time from one step's start to the next's within an iteration: the
# physics step alone, without the drawing of a build that draws (godot3-runner).
# Run: godot3-server --path bench/peer_race --fixed-fps 60 -- content=DIR [frames=N warm=W mode=empty]
extends Node2D

const PX := 50.0          # pixels a metre: the peer's 2D physics works in pixels
const TRAVEL := 0.25      # suspension travel either way, metres, as garage's
const LAYER_GROUND := 1
const LAYER_CAR := 2
const COMPUTER_STEEPEST := 0.6   # radians nose up, as garage's computer driver

var frames := 900
var warm := 60
var counted := -1
var t_begin := 0
var wheels := []          # [body, radius, torque, top speed, chassis, pace (0: no pace)] of every wheel
var empty := false        # mode=empty: the same loop with nothing in the world
var gap_sum := 0          # microseconds between the starts of steps of one iteration
var gaps := 0
var last_step := -1       # when the last physics step began, and in which iteration
var last_iteration := -1

func _ready():
	OS.low_processor_usage_mode_sleep_usec = 0   # a server build would otherwise sleep between frames
	Engine.target_fps = 0
	var content := ""
	for a in OS.get_cmdline_args():
		var kv = a.split("=")
		if kv.size() != 2: continue
		match kv[0]:
			"content": content = kv[1]
			"frames": frames = int(kv[1])
			"warm": warm = int(kv[1])
			"mode": empty = kv[1] == "empty"
	if empty: return
	var level = read_json(content + "/scenes/level1.json")
	var prefabs = read_json(content + "/prefabs/vehicles.json")["prefabs"]
	var ground = fields_of(level["objects"], "Ground")
	var race = fields_of(level["objects"], "Race")
	build_ground(ground["points"], float(ground["friction"]))
	var paces = [0.0, float(race["computerPace"])]
	for car in 2:
		var entry = ["row1-19", "row2-19"][car]
		build_car(fields_of([prefabs[entry]], "Vehicle"), float(race["start"]), paces[car])

func read_json(path):
	var f = File.new()
	if f.open(path, File.READ) != OK:
		print("RESULT error cannot_read=", path)
		get_tree().quit()
		return {}
	var parsed = JSON.parse(f.get_as_text())
	f.close()
	return parsed.result

# The fields of the first component of class `cls` on these objects or below them.
func fields_of(objects, cls):
	for o in objects:
		for c in o.get("components", []):
			if c["class"] == cls: return c.get("fields", {})
		var below = fields_of(o.get("children", []), cls)
		if below != null: return below
	return null

func at(x, y):
	return Vector2(x * PX, -y * PX)   # y up in metres, down in pixels

func build_ground(text, friction):
	var body = StaticBody2D.new()
	body.collision_layer = LAYER_GROUND
	body.collision_mask = LAYER_CAR
	var material = PhysicsMaterial.new()
	material.friction = friction
	body.physics_material_override = material
	var last = null
	for pair in text.split(","):
		var xy = pair.strip_edges().split(" ")
		var point = at(float(xy[0]), float(xy[1]))
		if last != null:
			var shape = CollisionShape2D.new()
			var segment = SegmentShape2D.new()
			segment.a = last
			segment.b = point
			shape.shape = segment
			body.add_child(shape)
		last = point
	add_child(body)

func rigid(mass, shape, friction, position):
	var body = RigidBody2D.new()
	body.mass = mass
	body.collision_layer = LAYER_CAR
	body.collision_mask = LAYER_GROUND
	body.can_sleep = false
	var material = PhysicsMaterial.new()
	material.friction = friction
	body.physics_material_override = material
	var holder = CollisionShape2D.new()
	holder.shape = shape
	body.add_child(holder)
	body.position = position
	add_child(body)
	return body

func build_car(v, x, pace):
	var w = float(v["chassisWidth"])
	var h = float(v["chassisHeight"])
	var r = float(v["wheelRadius"])
	var drop = float(v["axleDrop"])
	var y = r + drop + 0.2
	var box = RectangleShape2D.new()
	box.extents = Vector2(w / 2 * PX, h / 2 * PX)
	var chassis = rigid(float(v["mass"]), box, 0.4, at(x, y))
	for axle in [float(v["rearAxle"]), float(v["frontAxle"])]:
		var tyre = CircleShape2D.new()
		tyre.radius = r * PX
		var wheel = rigid(float(v["wheelMass"]), tyre, float(v["grip"]), at(x + axle, y - drop))
		var groove = GrooveJoint2D.new()
		groove.position = at(x + axle, y - drop + TRAVEL)
		groove.length = 2 * TRAVEL * PX
		groove.initial_offset = TRAVEL * PX
		add_child(groove)
		groove.node_a = groove.get_path_to(chassis)
		groove.node_b = groove.get_path_to(wheel)
		# k = m (2 pi f)^2 for the wheel's share of the chassis, as garage's spring frequency means;
		# its rest length longer by what that load compresses it, so that it rests where
		# the wheel hangs, as garage's does.
		var share = float(v["mass"]) / 2
		var omega = 2 * PI * float(v["springHz"])
		var spring = DampedSpringJoint2D.new()
		spring.position = at(x + axle, y)
		spring.length = drop * PX
		spring.rest_length = (drop + 9.81 / (omega * omega)) * PX
		spring.stiffness = share * omega * omega
		spring.damping = 2 * share * omega * float(v["damping"])
		add_child(spring)
		spring.node_a = spring.get_path_to(chassis)
		spring.node_b = spring.get_path_to(wheel)
		wheels.append([wheel, r, float(v["torque"]), float(v["topSpeed"]), chassis, pace])

func _physics_process(delta):
	var now = OS.get_ticks_usec()
	var iteration = Engine.get_idle_frames()
	if counted >= warm and iteration == last_iteration:
		gap_sum += now - last_step
		gaps += 1
	last_step = now
	last_iteration = iteration
	# The motor: the torque on each wheel while it turns slower than the top speed
	# allows, and for the paced car while it is slower than its pace and not too steep
	# (y is down: nose up is a negative rotation).
	for w in wheels:
		var body = w[0]
		var chassis = w[4]
		if w[5] > 0 and (chassis.linear_velocity.x / PX >= w[5] * w[3] or chassis.rotation < -COMPUTER_STEEPEST):
			continue
		if body.angular_velocity < w[3] / w[1]:
			body.apply_torque_impulse(w[2] * PX * PX * delta)

func _process(_delta):
	counted += 1
	if counted == warm:
		t_begin = OS.get_ticks_usec()
	if counted == warm + frames:
		var elapsed = OS.get_ticks_usec() - t_begin
		var x1 = 0.0 if empty else wheels[0][0].position.x / PX
		var x2 = 0.0 if empty else wheels[2][0].position.x / PX
		var step = float(gap_sum) / gaps if gaps > 0 else 0.0
		print("RESULT %s frame_us=%.2f step_us=%.2f frames=%d car1_x=%.1f car2_x=%.1f" % [
			"empty" if empty else "race", float(elapsed) / frames, step, frames, x1, x2])
		get_tree().quit()

// The parts of the WebGL library the page's 3-D view uses; the bundler keeps these alone.
export {
  WebGLRenderer, Scene, PerspectiveCamera, Color, AmbientLight, DirectionalLight, BufferGeometry,
  BufferAttribute, Mesh, MeshLambertMaterial, LineSegments, LineBasicMaterial,
  Raycaster, Vector2, Vector3, Box3, DoubleSide, Group,
} from 'three';
export { OrbitControls } from 'three/examples/jsm/controls/OrbitControls.js';

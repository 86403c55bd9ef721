// Bundled by auth-probe.ts: puts the active profile operations within a test's reach, on a page of
// the pages' own origin (same storage and cookies as the screens).
import {
  clearActiveProfileContextClient,
  setActiveProfileClient,
  setActiveSupplierProfileClient,
} from '../../src/auth/active-profile';
import { getProfilesForUserClient, getSupplierProfilesForUserClient } from '../../src/auth/profile-lists';
import { createClient } from '../../src/backend';

const probe = {
  clearActiveProfileContextClient,
  setActiveProfileClient,
  setActiveSupplierProfileClient,
  getProfilesForUserClient,
  getSupplierProfilesForUserClient,
  /** The stored session as the backend client reads it (null when none). */
  storedSession: async () => (await createClient().auth.getSession()).data.session,
};

export type AuthProbe = typeof probe;

(window as unknown as { authProbe: AuthProbe }).authProbe = probe;
